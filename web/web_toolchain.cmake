# The browser build, configured by emcmake: the core, the game, the headless runner and
# the web backends; no SDL, libpng or pugixml. The header-only libraries come each from a
# folder of their own (never the whole system include folder, whose C headers are not
# emscripten's).
set(CLINIC_ASSET_DIR /assets)
set(CLINIC_WEB_ASSETS "" CACHE PATH "The site's asset folder, packed into app.data")
set(CLINIC_SYSTEM_INCLUDE /usr/include CACHE PATH "Where nlohmann/ and stb/ are")

# A bad script is a ScriptError caught and told, as natively: exceptions must be caught.
# WebAssembly's own exceptions, not emscripten's JavaScript ones, which send every call
# that may throw through a JavaScript trampoline (they made the tour several times slower).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <charconv>
int main() { double v; return int(std::from_chars(\"1\", \"1\" + 1, v).ec); }" CLINIC_HAVE_FLOAT_FROM_CHARS)
if(NOT CLINIC_HAVE_FLOAT_FROM_CHARS)
  add_compile_definitions(CLINIC_NO_FLOAT_FROM_CHARS)
endif()

set(CLINIC_THIRD_PARTY ${CMAKE_BINARY_DIR}/third_party)
file(COPY ${CLINIC_SYSTEM_INCLUDE}/nlohmann DESTINATION ${CLINIC_THIRD_PARTY})
file(COPY ${CLINIC_SYSTEM_INCLUDE}/stb/stb_image.h DESTINATION ${CLINIC_THIRD_PARTY})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CLINIC_THIRD_PARTY})
add_library(stb_image INTERFACE)
target_include_directories(stb_image SYSTEM INTERFACE ${CLINIC_THIRD_PARTY})

add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(runner)
add_subdirectory(web)
