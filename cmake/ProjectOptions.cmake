# Every build option of the project, in one place.
# Warnings are errors in the test command (scripts/test.sh turns this on), not in a plain build;
# cmake --compile-no-warning-as-error switches them off again.
option(TEXTORRA_WERROR "Treat compiler warnings as errors" OFF)
option(TEXTORRA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TEXTORRA_BUILD_TESTS "Build the test suite" ${PROJECT_IS_TOP_LEVEL})
option(TEXTORRA_BUILD_BENCH "Build the benchmarks (Google Benchmark)" OFF)
option(TEXTORRA_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(TEXTORRA_BUILD_GUI "Build the Qt 6 desktop program" ON)
option(TEXTORRA_REGISTER_ON_INSTALL
       "Register the installation in its machine-wide hive when it is installed" ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_COMPILE_WARNING_AS_ERROR ${TEXTORRA_WERROR})

if(TEXTORRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Symbols of shared libraries are hidden unless exported on purpose.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
