# SPDX-License-Identifier: MIT
# The example's options and what it prints, case by case: for each, its
# arguments, and its exit status, standard output and standard error,
# exactly.
#   cmake -DDEMO=<ldfrexp_demo> -P check_demo.cmake
cmake_minimum_required(VERSION 3.25)

# check(ARGS STATUS OUT ERR), ARGS |-separated; every case is run, and each
# one that differs is reported.
function(check args status out err)
  string(REPLACE "|" ";" argv "${args}")
  execute_process(COMMAND ${DEMO} ${argv}
    RESULT_VARIABLE rc OUTPUT_VARIABLE got_out ERROR_VARIABLE got_err)
  if(rc STREQUAL status AND got_out STREQUAL out AND got_err STREQUAL err)
    message(STATUS "ldfrexp_demo [${args}]: as it should be")
  else()
    message(SEND_ERROR "ldfrexp_demo [${args}]: exit status ${rc}, want ${status}\n"
      "stdout:\n${got_out}want:\n${out}stderr:\n${got_err}want:\n${err}")
  endif()
endfunction()

set(usage [[
usage: ldfrexp_demo [--] [NUMBER...]   split each NUMBER and put it back together
       ldfrexp_demo --ldexp X E        tavo_ldexp(X, E) beside the C library's ldexp
       ldfrexp_demo -h | --help        this text
With no NUMBER it splits 8 0.1 -3 1e-310 0x1p1023 -0 inf.
A NUMBER may begin with '-' (-5, -inf); -- ends the options.
]])
set(default_list [[
8 = 0.5 * 2^4    tavo_ldexp(0.5, 4) = 8
0.1 = 0.8 * 2^-3    tavo_ldexp(0.8, -3) = 0.1
-3 = -0.75 * 2^2    tavo_ldexp(-0.75, 2) = -3
1e-310 = 0.5752618031559393 * 2^-1029    tavo_ldexp(0.5752618031559393, -1029) = 1e-310
8.98846567431158e+307 = 0.5 * 2^1024    tavo_ldexp(0.5, 1024) = inf    (not x: the factor 2^1024 is inf)
-0 = 0 * 2^0    tavo_ldexp(0, 0) = 0    (sign lost: tavo_frexp gives +0 for -0)
inf = inf * 2^0    tavo_ldexp(inf, 0) = inf
]])
set(minus_five [[
-5 = -0.625 * 2^3    tavo_ldexp(-0.625, 3) = -5
]])
set(try_help "try 'ldfrexp_demo --help'\n")

# Numbers in the shortest form that reads back: integers with all their
# digits, the plain form where it is no longer than the exponent form
# (10000, 0.001), the exponent form where it is shorter (1e+05, 1e-04), and
# 2^-1017, whose 16 digits nearest to it do not read back but the next ones
# up do.
check("10|100|20|10000|100000|0.001|0.0001|0x1p56|0x1p-1017|-0.000123" 0 [[
10 = 0.625 * 2^4    tavo_ldexp(0.625, 4) = 10
100 = 0.78125 * 2^7    tavo_ldexp(0.78125, 7) = 100
20 = 0.625 * 2^5    tavo_ldexp(0.625, 5) = 20
10000 = 0.6103515625 * 2^14    tavo_ldexp(0.6103515625, 14) = 10000
1e+05 = 0.762939453125 * 2^17    tavo_ldexp(0.762939453125, 17) = 1e+05
0.001 = 0.512 * 2^-9    tavo_ldexp(0.512, -9) = 0.001
1e-04 = 0.8192 * 2^-13    tavo_ldexp(0.8192, -13) = 1e-04
72057594037927936 = 0.5 * 2^57    tavo_ldexp(0.5, 57) = 72057594037927936
7.120236347223045e-307 = 0.5 * 2^-1016    tavo_ldexp(0.5, -1016) = 7.120236347223045e-307
-0.000123 = -0.503808 * 2^-12    tavo_ldexp(-0.503808, -12) = -0.000123
]] "")

# The list of its own, with no NUMBER.
check("" 0 "${default_list}" "")
check("--" 0 "${default_list}" "")

# Help, wherever it is among the options, and only there.
check("-h" 0 "${usage}" "")
check("--help" 0 "${usage}" "")
check("-h|extra" 0 "${usage}" "")
check("8|--help" 0 "${usage}" "")
check("--|--help" 1 "" "ldfrexp_demo: not a number: '--help'\n")

# A NUMBER may begin with '-', with or without the options' end before it.
check("-5" 0 "${minus_five}" "")
check("--|-5" 0 "${minus_five}" "")

# Options it does not know, or --ldexp misplaced, are errors before any
# number is split.
check("--foo" 2 "" "ldfrexp_demo: unknown option: '--foo'\n${try_help}")
check("1|-x|2" 2 "" "ldfrexp_demo: unknown option: '-x'\n${try_help}")
check("--ldexp|1" 2 "" "ldfrexp_demo: --ldexp takes two arguments, X and E\n${try_help}")
check("5|--ldexp|1|2" 2 "" "ldfrexp_demo: --ldexp comes first: ldfrexp_demo --ldexp X E\n${try_help}")

# Arguments that are not doubles are named; the others are still split.
check("abc|8|1e400" 1 [[
8 = 0.5 * 2^4    tavo_ldexp(0.5, 4) = 8
]] "ldfrexp_demo: not a number: 'abc'\nldfrexp_demo: out of the double range: '1e400'\n")

# --ldexp with a negative X, which is not an option there.
check("--ldexp|-0x1p56|-1078" 0 [[
tavo_ldexp(-72057594037927936, -1078) = -0
     ldexp(-72057594037927936, -1078) = -2.2250738585072014e-308    (the C library's)
they differ: tavo_ldexp forms the factor 2^-1078 first, and it is 0 for E <= -1075
]] "")
check("--ldexp|0x1p56|x" 1 "" "ldfrexp_demo: not an int: 'x'\n")
