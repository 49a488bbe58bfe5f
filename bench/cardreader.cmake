# Reading a whole card through pcscd and the virtual reader; the program
# runs itself under scripts/with-card-reader when started without a reader.
if(TARGET cardreader)
  corvane_add_bench(cardreader_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cardreader_bench.cpp
    LIBS card_in_reader tachosynth)
  target_compile_definitions(cardreader_bench PRIVATE
    CORVANE_WITH_CARD_READER="${PROJECT_SOURCE_DIR}/scripts/with-card-reader")
  add_dependencies(cardreader_bench card-simulator)
endif()
