# The web build: the game for WebAssembly and WebGL2 (Emscripten), played in a browser.
#
# Included twice from CMakeLists.txt: first (RUNNER_WEB_STEP "libraries") in place of the
# desktop's find_package calls, to make the libraries the shared targets link; then
# ("program") after the game's targets, to add the browser backend and the site around it.

if(RUNNER_WEB_STEP STREQUAL "libraries")
  # Bullet's collision module, built once from Debian's source and cached in the build folder.
  set(RUNNER_WEB_LIBRARIES ${CMAKE_BINARY_DIR}/libraries)
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/platform/web/build_libraries.sh
                          ${RUNNER_WEB_LIBRARIES}
                  RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "The web build's libraries could not be built")
  endif()
  set(BULLET_INCLUDE_DIRS ${RUNNER_WEB_LIBRARIES}/include)
  foreach(name BulletCollision LinearMath)
    add_library(${name} STATIC IMPORTED)
    set_target_properties(${name} PROPERTIES
                          IMPORTED_LOCATION ${RUNNER_WEB_LIBRARIES}/lib/lib${name}.a)
  endforeach()

  # The header-only libraries come from the system's include folder, searched after the tool
  # chain's own headers so that its C and C++ libraries win.
  add_library(web_system_headers INTERFACE)
  target_compile_options(web_system_headers INTERFACE -idirafter /usr/include)
  foreach(name glm::glm nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog)
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES web_system_headers)
  endforeach()
  set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
  set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_LINK_LIBRARIES fmt::fmt)
  # One thread: the browser's main thread runs the game.
  add_library(Threads::Threads INTERFACE IMPORTED)

  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
  # The tool chain's libc++ has the coroutine types only under std::experimental
  # (engine/coroutine.h), and says so on every use.
  add_compile_options(-Wno-deprecated-experimental-coroutine)
  # Exceptions are caught as on the desktop: the game's guards (engine/guard.h, the
  # scheduler's routines, the services' calls) log a failure and go on, where the tool chain's
  # default would stop the page at the first throw. About 60 KB more to download, compressed.
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
  return()
endif()

# The browser backend, the desktop's renderer (its GL calls are those of OpenGL ES 3.0 too),
# the desktop's ad simulator and its card (the engine's own widgets) and the widget paths the
# browser tests tap by.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
runner_sources(WEB_SOURCES platform/web)
# The bot and the run session, for a level played from the page's address.
runner_sources(WEB_HARNESS_SOURCES harness)
set(WEB_RENDERER_SOURCES)
foreach(file renderer world_renderer ui_renderer quad_batch font texture_cache particle_field
             text_drawing toast_drawing gl_program ad_simulator ad_card)
  list(APPEND WEB_RENDERER_SOURCES ${CMAKE_SOURCE_DIR}/platform/desktop/${file}.cpp)
endforeach()
add_executable(runner_web ${CMAKE_SOURCE_DIR}/app/web_main.cpp ${WEB_SOURCES} ${WEB_HARNESS_SOURCES}
               ${WEB_RENDERER_SOURCES}
               ${CMAKE_SOURCE_DIR}/platform/headless/widget_path.cpp
               ${CMAKE_SOURCE_DIR}/platform/common/analytics_line.cpp)
# The one file that compiles stb's implementations keeps them to itself.
set_source_files_properties(${WEB_DIR}/stb_libraries.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_target_properties(runner_web PROPERTIES OUTPUT_NAME runner
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_link_libraries(runner_web PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,game>")
# The fonts travel with the content, in the package the page downloads.
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_compile_definitions(runner_web PRIVATE RUNNER_FONT_DIR="/fonts"
                           RUNNER_WEB_CONTENT_DIR="/content")
set(WEB_JS ${WEB_DIR}/js)
file(GLOB WEB_LIBRARY_JS CONFIGURE_DEPENDS ${WEB_JS}/*.library.js)
file(GLOB WEB_PRE_JS CONFIGURE_DEPENDS ${WEB_JS}/*.pre.js)
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set(WEB_LINK_OPTIONS
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
foreach(js IN LISTS WEB_LIBRARY_JS)
  list(APPEND WEB_LINK_OPTIONS "SHELL:--js-library ${js}")
endforeach()
foreach(js IN LISTS WEB_PRE_JS)
  list(APPEND WEB_LINK_OPTIONS "SHELL:--pre-js ${js}")
endforeach()
target_link_options(runner_web PRIVATE ${WEB_LINK_OPTIONS})
set_property(TARGET runner_web APPEND PROPERTY LINK_DEPENDS ${WEB_LIBRARY_JS} ${WEB_PRE_JS}
             ${WEB_CONTENT})

# The page around the program: index.html, the manifest, the service worker and the icons.
file(GLOB_RECURSE WEB_SITE_FILES CONFIGURE_DEPENDS ${WEB_DIR}/site/*)
add_custom_target(web_site ALL DEPENDS ${WEB_SITE_FILES}
                  COMMAND ${CMAKE_COMMAND} -E copy_directory ${WEB_DIR}/site
                          ${CMAKE_BINARY_DIR}/site)
