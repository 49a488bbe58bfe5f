corvane_add_bench(engine_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp
  LIBS corvane_engine vusim_process)
add_dependencies(engine_bench vu-simulator)
