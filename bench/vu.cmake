# Decoding throughput of a 365-day synthetic VU download.
corvane_add_bench(vu_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vu_bench.cpp LIBS tachodata tachosynth OpenSSL::Crypto)
