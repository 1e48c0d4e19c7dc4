# The core, the game, the headless runner and their unit tests, nothing that needs SDL, a
# browser or the art generators: the build for another processor (cmake/aarch64-linux-gnu.cmake),
# whose programs read the pictures, particles, skeletons and sounds a native build made.
set(CLINIC_ASSETS "" CACHE PATH "The asset folder of a native build (its build/assets)")
if(NOT IS_DIRECTORY "${CLINIC_ASSETS}")
  message(FATAL_ERROR "CLINIC_ASSETS='${CLINIC_ASSETS}' is not a folder: build natively first "
                      "(make build) and pass -DCLINIC_ASSETS=<that build>/assets")
endif()
set(CLINIC_ASSET_DIR ${CLINIC_ASSETS})

find_package(PkgConfig REQUIRED)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)

enable_testing()
include(GoogleTest)

add_subdirectory(engine)
add_subdirectory(art)
add_subdirectory(game)
add_subdirectory(runner)
add_subdirectory(soak)
foreach(suite engine game runner platform)
  add_subdirectory(tests/${suite})
endforeach()
