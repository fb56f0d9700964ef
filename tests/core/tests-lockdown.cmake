velconfig_add_test(velauthorized SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velauthorized.cpp LIBS VelConfigCore)
velconfig_add_test(veldesktopfile SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_veldesktopfile.cpp LIBS VelConfigCore)
