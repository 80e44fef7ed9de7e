// SPDX-License-Identifier: MIT
// Replays the stored corpus through the fuzz target's checks, for builds
// without libFuzzer: every platform, including those with no file system,
// since the corpus is compiled into the program (embed_corpus.cmake).  A
// failing input aborts the program after printing itself.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

struct CorpusInput {
    const char* name;
    const std::uint8_t* data;
    std::size_t size;
};
extern const CorpusInput tavo_fuzz_corpus[];
extern const std::size_t tavo_fuzz_corpus_size;

int main() {
    std::printf("%s\n", probe::directions_summary().c_str());
    for (std::size_t i = 0; i < tavo_fuzz_corpus_size; ++i) {
        std::printf("%s\n", tavo_fuzz_corpus[i].name);
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(tavo_fuzz_corpus[i].data, tavo_fuzz_corpus[i].size);
    }
    std::printf("replayed %u inputs\n", static_cast<unsigned>(tavo_fuzz_corpus_size));
    return tavo_fuzz_corpus_size > 0 ? 0 : 1;
}
