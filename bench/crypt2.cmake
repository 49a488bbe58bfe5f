corvane_add_bench(crypt2_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/crypt2_bench.cpp LIBS tachodata tachosynth)
