# Decoding throughput of a 365-day synthetic second-generation VU download.
corvane_add_bench(vu2_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vu2_bench.cpp LIBS tachodata tachosynth)
