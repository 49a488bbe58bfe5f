# Card decoding and container read/write throughput.
if(TARGET bridge)
  corvane_add_bench(card_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/card_bench.cpp LIBS tachodata tachosynth bridge OpenSSL::Crypto)
endif()
