# SPDX-License-Identifier: MIT
# Writes the files of a corpus directory into a C++ source as byte arrays,
# for the replay program:
#   cmake -DCORPUS=<dir> -DOUTPUT=<file.cpp> -P embed_corpus.cmake
file(GLOB inputs RELATIVE ${CORPUS} ${CORPUS}/*)
list(SORT inputs)
set(arrays "")
set(table "")
set(i 0)
foreach(name IN LISTS inputs)
  file(READ ${CORPUS}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  if(bytes STREQUAL "")
    set(bytes "0")  # an empty file: a one-byte array, of size 0 in the table
  endif()
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(APPEND arrays "const std::uint8_t input_${i}[] = {${bytes}};\n")
  string(APPEND table "    {\"${name}\", input_${i}, ${size}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from ${CORPUS} by embed_corpus.cmake.
#include <cstddef>
#include <cstdint>

struct CorpusInput {
    const char* name;
    const std::uint8_t* data;
    std::size_t size;
};

namespace {
${arrays}}  // namespace

extern const CorpusInput tavo_fuzz_corpus[] = {
${table}};
extern const std::size_t tavo_fuzz_corpus_size = sizeof tavo_fuzz_corpus / sizeof tavo_fuzz_corpus[0];
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
