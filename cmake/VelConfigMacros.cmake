# CMake functions for applications that use VelConfig.
