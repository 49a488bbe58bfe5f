# Throughput of the stick transfers against the simulated stick.
if(TARGET sticklink_loader)
  corvane_add_bench(sticklink_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/sticklink_bench.cpp LIBS sticklink_loader)
endif()
