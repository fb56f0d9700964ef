velconfig_add_test(velauthorized SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velauthorized.cpp LIBS VelConfigCore)
