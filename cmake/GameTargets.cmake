# Helpers shared by every layer's CMakeLists.

# A library of one layer: game_library(NAME SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ...)
function(game_library NAME)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${NAME} STATIC ${L_SOURCES})
  target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

# Component libraries register their types in static initialisers, so executables
# take every object file of them, not just the ones referenced by code.
function(game_link_components TARGET)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${TARGET} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# A GoogleTest program with a CTest label per layer:
# game_test(NAME LABEL layer SOURCES ... LIBS ...)
function(game_test NAME)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${T_SOURCES})
  game_link_components(${NAME} ${T_LIBS})
  target_link_libraries(${NAME} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${NAME}
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "GAME_ASSETS=${PROJECT_SOURCE_DIR}/assets;GAME_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark program under bench/: game_bench(NAME SOURCES ... LIBS ...)
function(game_bench NAME)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${B_SOURCES})
  game_link_components(${NAME} ${B_LIBS})
  target_link_libraries(${NAME} PRIVATE benchmark::benchmark)
endfunction()
