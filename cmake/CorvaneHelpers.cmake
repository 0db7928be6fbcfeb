# Shared build helpers.

# Our own code builds with warnings on.
function(corvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# corvane_add_gtest(NAME name SOURCES a.cpp b.cpp LIBS lib... [QT] [LABELS l...])
# One GoogleTest executable registered with CTest. QT tests run with the offscreen platform.
function(corvane_add_gtest)
  cmake_parse_arguments(T "QT" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  corvane_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Data the program keeps for the user goes to a folder of the test's own, never the real one.
  set(env "CORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin;CORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
          "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data/${T_NAME}")
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}" LABELS "${T_LABELS}")
endfunction()

# Every tests/<dir>/test_*.cpp becomes its own test executable named after the file.
function(corvane_glob_gtests dir prefix)
  cmake_parse_arguments(G "QT" "" "LIBS;LABELS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/test_*.cpp)
  foreach(f ${files})
    get_filename_component(stem ${f} NAME_WE)
    if(G_QT)
      corvane_add_gtest(NAME ${prefix}_${stem} SOURCES ${f} LIBS ${G_LIBS} LABELS ${G_LABELS} QT)
    else()
      corvane_add_gtest(NAME ${prefix}_${stem} SOURCES ${f} LIBS ${G_LIBS} LABELS ${G_LABELS})
    endif()
  endforeach()
endfunction()
