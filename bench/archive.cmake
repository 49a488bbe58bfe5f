# The depot archive: a script that scripts/bench runs with the other
# benchmark programs (it times whole processes on a synthetic fleet).
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/archive_bench.sh ${CMAKE_BINARY_DIR}/bench/archive_bench @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
