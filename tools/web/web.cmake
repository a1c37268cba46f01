# The web build (emscripten), included by the top-level CMakeLists.txt when configured with emcmake:
# the game as build-web/sidekick.html, .js, .wasm and .data. tools/web/build.sh configures it with
# SIDEKICK_WEB_PREFIX, the prefix of SDL2, FreeType, SDL2_ttf and Box2D built for emscripten.
# No tests, benchmarks or screenshots here (there is no libpng in the web build): those are the desktop's.

set(SIDEKICK_WEB_PREFIX "" CACHE PATH "prefix of the libraries built for emscripten (tools/web/build-libs.sh)")
if(NOT SIDEKICK_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DSIDEKICK_WEB_PREFIX=... (use `make web`)")
endif()
list(APPEND CMAKE_PREFIX_PATH ${SIDEKICK_WEB_PREFIX})
list(APPEND CMAKE_FIND_ROOT_PATH ${SIDEKICK_WEB_PREFIX})
# Our builds, not emscripten's own SDL2 port (its package file in the sysroot would fetch it from the net).
foreach(package SDL2 SDL2_ttf box2d freetype)
  set(${package}_DIR ${SIDEKICK_WEB_PREFIX}/lib/cmake/${package} CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
# nlohmann_json is header-only: the Debian package's headers serve every target. Only its folder is put on
# the include path (the rest of /usr/include is the host's C library, not emscripten's).
find_path(SIDEKICK_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(SIDEKICK_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${SIDEKICK_HOST_INCLUDE})
file(CREATE_LINK ${SIDEKICK_JSON_INCLUDE}/nlohmann ${SIDEKICK_HOST_INCLUDE}/nlohmann SYMBOLIC)

set(SIDEKICK_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${SIDEKICK_FONT_FILE})
  message(FATAL_ERROR "the web build preloads ${SIDEKICK_FONT_FILE} (Debian's fonts-dejavu-core)")
endif()
# The page carries only the glyphs the game draws (tools/web/font-subset.py, on Debian's python3-fonttools),
# at the path the game looks for its font.
find_program(SIDEKICK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(SIDEKICK_FONT_SUBSET ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE SIDEKICK_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${SIDEKICK_FONT_SUBSET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND ${SIDEKICK_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/font-subset.py ${SIDEKICK_FONT_FILE}
          ${CMAKE_SOURCE_DIR}/src ${SIDEKICK_FONT_SUBSET}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/font-subset.py ${SIDEKICK_FONT_FILE} ${SIDEKICK_TEXT_SOURCES}
  COMMENT "the page's font: the glyphs the game draws")
add_custom_target(sidekick_web_font DEPENDS ${SIDEKICK_FONT_SUBSET})

# As small as the toolchain makes it without slowing the frames: the engine and the art drawn each frame
# at -O2 (at -Oz or -Os a fight's frame takes twice the work), the rest of the game at -Oz, and link-time
# optimisation of all the game's own code (the libraries are plain objects). The closure compiler is left
# out: Debian's is too old for emscripten.
option(SIDEKICK_WEB_LTO "link-time optimisation of the game's code in the web build" ON)
set(SIDEKICK_WEB_OPT -Oz CACHE STRING "the web build's optimisation level for the game's rules, menus and scenes")
set(SIDEKICK_WEB_HOT_OPT -O2 CACHE STRING "the web build's optimisation level for the engine and the art")
set(SIDEKICK_WEB_LINK_OPT -O2 CACHE STRING "the web build's optimisation level at the link")
set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
set(SIDEKICK_WEB_LTO_FLAG)
if(SIDEKICK_WEB_LTO)
  set(SIDEKICK_WEB_LTO_FLAG -flto)
endif()

# libc++ 13 lacks <coroutine> and the floating-point <charconv>: the compatibility headers come first.
set(SIDEKICK_WEB_COMPILE -fexceptions -Wno-deprecated-experimental-coroutine ${SIDEKICK_WEB_LTO_FLAG})
set(SIDEKICK_WEB_INCLUDES ${CMAKE_SOURCE_DIR}/src/platform/web/compat ${CMAKE_SOURCE_DIR}/src)

file(GLOB_RECURSE WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# The desktop window and the PNG screenshots stay out (no libpng here); the web front end replaces them.
list(FILTER WEB_PLATFORM_SOURCES EXCLUDE REGEX ".*/platform/desktop/(DesktopApp|Screenshot|PngFile)\\.cpp$")
add_library(sidekick_platform STATIC ${WEB_PLATFORM_SOURCES})
target_include_directories(sidekick_platform BEFORE PUBLIC ${SIDEKICK_WEB_INCLUDES})
target_include_directories(sidekick_platform SYSTEM PUBLIC ${SIDEKICK_HOST_INCLUDE})
target_compile_options(sidekick_platform PUBLIC ${SIDEKICK_WEB_COMPILE} PRIVATE ${SIDEKICK_WARNINGS} ${SIDEKICK_WEB_HOT_OPT})
target_link_libraries(sidekick_platform PUBLIC SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static box2d::box2d)

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  src/progress/*.cpp src/match/*.cpp src/fighters/*.cpp src/menus/*.cpp
  src/presentation/*.cpp src/scenes/*.cpp src/content/*.cpp src/app/*.cpp)
list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX ".*/app/(web/)?main\\.cpp$")
add_library(sidekick_game STATIC ${WEB_GAME_SOURCES})
target_compile_options(sidekick_game PRIVATE ${SIDEKICK_WARNINGS} ${SIDEKICK_WEB_OPT})
# The art is drawn every frame.
set(WEB_ART_SOURCES ${WEB_GAME_SOURCES})
list(FILTER WEB_ART_SOURCES INCLUDE REGEX ".*/src/content/.*")
set_source_files_properties(${WEB_ART_SOURCES} PROPERTIES COMPILE_OPTIONS ${SIDEKICK_WEB_HOT_OPT})
target_link_libraries(sidekick_game PUBLIC sidekick_platform)

# The page: our shell (phone comfort, the "turn your phone" card, the load's progress), the game, and the font.
set(SIDEKICK_SHELL ${CMAKE_SOURCE_DIR}/src/app/web/shell.html)
set(SIDEKICK_SAVES_JS ${CMAKE_SOURCE_DIR}/src/platform/web/saves.js)
add_executable(sidekick_web_page src/app/web/main.cpp)
set_target_properties(sidekick_web_page PROPERTIES OUTPUT_NAME sidekick SUFFIX ".html" LINK_DEPENDS "${SIDEKICK_SHELL};${SIDEKICK_SAVES_JS};${SIDEKICK_FONT_SUBSET}")
target_compile_options(sidekick_web_page PRIVATE ${SIDEKICK_WARNINGS} ${SIDEKICK_WEB_OPT})
target_link_libraries(sidekick_web_page PRIVATE sidekick_game)
add_dependencies(sidekick_web_page sidekick_web_font)
target_link_options(sidekick_web_page PRIVATE
  -fexceptions
  ${SIDEKICK_WEB_LINK_OPT} ${SIDEKICK_WEB_LTO_FLAG}
  -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0  # emcc 3.1.6 crashes in its HTML minifier at -O1 and above
  -sENVIRONMENT=web
  --pre-js ${SIDEKICK_SAVES_JS}  # the saved-data folder in IndexedDB
  -lopenal
  "-sEXPORTED_RUNTIME_METHODS=['ccall']"
  --shell-file ${SIDEKICK_SHELL}
  --preload-file ${SIDEKICK_FONT_SUBSET}@${SIDEKICK_FONT_FILE})
