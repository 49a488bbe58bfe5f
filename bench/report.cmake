# Report generation: a year of one driver's card data, and 100 files at once.
corvane_add_bench(report_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report_bench.cpp LIBS analysis tachosynth)
