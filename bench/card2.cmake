# Second-generation card decoding throughput.
corvane_add_bench(card2_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/card2_bench.cpp LIBS tachodata tachosynth)
