# Run by CTest before the tests (see vestra_suite_tests in tests/CMakeLists.txt):
# lists the cases of a test executable and writes one CTest test per test
# suite, a large suite split in parts of PER_PARTE cases, so that ctest -j
# keeps every core busy to the end.
#
# One process per suite rather than per case: a test process spends most of
# a small case's time starting (the dynamic loader and the kernel mapping Qt,
# about a tenth of a CPU second), some 2,400 times over.
#
# Input variables: EXE, PREFIX, FILTER, ENV (a list, "|" for ";"), LABELS,
# TIMEOUT, PER_PARTE, OUT. A positive FILTER names whole suites.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" _env "${ENV}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env ${_env} "${EXE}" --gtest_list_tests "--gtest_filter=${FILTER}"
  OUTPUT_VARIABLE _uscita
  ERROR_VARIABLE _errori
  RESULT_VARIABLE _esito
  TIMEOUT 120)
if(NOT _esito EQUAL 0)
  # The listing failed: one test that fails and says why, never a silent
  # empty run.
  file(WRITE "${OUT}" "add_test([==[${PREFIX}LISTING_FAILED]==] \"${CMAKE_COMMAND}\" -E echo [==[${EXE} --gtest_list_tests: ${_esito} ${_errori}]==])\n"
                      "set_tests_properties([==[${PREFIX}LISTING_FAILED]==] PROPERTIES WILL_FAIL TRUE)\n")
  return()
endif()

# Suites in the order listed, each with its enabled cases.
string(REPLACE ";" "\\;" _uscita "${_uscita}")
string(REPLACE "\n" ";" _righe "${_uscita}")
set(_suite "")
set(_suites "")
foreach(_r IN LISTS _righe)
  string(REGEX REPLACE " *#.*$" "" _r "${_r}")
  if(_r STREQUAL "")
    continue()
  endif()
  if(_r MATCHES "^[^ ]")
    string(REGEX REPLACE "\\.$" "" _suite "${_r}")
    set(_casi_${_suite} "")
    if(NOT _suite MATCHES "(^|/)DISABLED_")
      list(APPEND _suites "${_suite}")
    endif()
  elseif(NOT _suite STREQUAL "")
    string(STRIP "${_r}" _caso)
    if(NOT _caso MATCHES "^DISABLED_")
      list(APPEND _casi_${_suite} "${_suite}.${_caso}")
    endif()
  endif()
endforeach()

# A part names its cases in its filter (not GoogleTest's sharding, whose
# variables the programs a test starts would inherit).
set(_script "")
foreach(_s IN LISTS _suites)
  list(LENGTH _casi_${_s} _n)
  if(_n EQUAL 0)
    continue()
  endif()
  math(EXPR _parti "(${_n} + ${PER_PARTE} - 1) / ${PER_PARTE}")
  math(EXPR _ultima "${_parti} - 1")
  foreach(_i RANGE ${_ultima})
    if(_parti EQUAL 1)
      set(_nome "${PREFIX}${_s}")
      # The suite's cases, less those the filter leaves out.
      set(_filtro "${_s}.*")
      if(FILTER MATCHES "^-")
        set(_filtro "${_s}.*${FILTER}")
      endif()
    else()
      math(EXPR _numero "${_i} + 1")
      set(_nome "${PREFIX}${_s}#${_numero}")
      math(EXPR _da "${_i} * ${PER_PARTE}")
      list(SUBLIST _casi_${_s} ${_da} ${PER_PARTE} _parte)
      list(JOIN _parte ":" _filtro)
    endif()
    string(REPLACE "|" ";" _env_test "${ENV}")
    # The test's own limit, for its waits (tests/support/Tasti.h).
    list(APPEND _env_test "VESTRA_LIMITE_PROVA=${TIMEOUT}")
    string(APPEND _script
      "add_test([==[${_nome}]==] [==[${EXE}]==] [==[--gtest_filter=${_filtro}]==])\n"
      "set_tests_properties([==[${_nome}]==] PROPERTIES TIMEOUT ${TIMEOUT} LABELS [==[${LABELS}]==] ENVIRONMENT [==[${_env_test}]==])\n")
  endforeach()
endforeach()
file(WRITE "${OUT}" "${_script}")
