corvane_add_bench(utilities_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/utilities_bench.cpp LIBS utilities_core)
