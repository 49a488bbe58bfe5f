corvane_add_bench(crypt_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/crypt_bench.cpp LIBS tachodata tachosynth)
