# The browser build: included by the top-level CMakeLists.txt under emscripten (tools/web.sh runs it).
#
# DRESSMAKER_WEB_LIBS names the folder with the SDL family built for WebAssembly (tools/web/build-libs.sh).
# The libraries are linked by file path: naming them with -l makes emcc reach for its own ports, which
# download from the internet.
set(DRESSMAKER_WEB_LIBS "" CACHE PATH "The SDL family built for WebAssembly (lib/ and include/)")
if(NOT DRESSMAKER_WEB_LIBS OR NOT EXISTS "${DRESSMAKER_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "DRESSMAKER_WEB_LIBS must name the web libraries built by tools/web/build-libs.sh")
endif()

set(BUILD_TESTING OFF)
set(DRESSMAKER_BENCH OFF CACHE BOOL "" FORCE)

function(dm_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${DRESSMAKER_WEB_LIBS}/lib/${file}")
  target_include_directories(${name} INTERFACE "${DRESSMAKER_WEB_LIBS}/include/SDL2"
                                               "${DRESSMAKER_WEB_LIBS}/include")
endfunction()
dm_web_library(SDL2::SDL2 libSDL2.a)
dm_web_library(dm_web_freetype libfreetype.a)
dm_web_library(SDL2_image::SDL2_image libSDL2_image.a)
dm_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE dm_web_freetype SDL2::SDL2)
target_link_libraries(SDL2_image::SDL2_image INTERFACE SDL2::SDL2)

# No threads in the page (see app/web/web_main.cpp).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# nlohmann's JSON is header-only: its Debian headers, copied apart from the rest of /usr/include.
set(_json_dir "${CMAKE_BINARY_DIR}/web-include")
file(COPY /usr/include/nlohmann DESTINATION "${_json_dir}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${_json_dir}")

# emscripten's libc++ has only <experimental/coroutine>, which clang 14 warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(dm_web_executable)
  # Exceptions are caught only where the code catches them: the control protocol's command handling.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/app/control/control.cpp PROPERTIES COMPILE_OPTIONS -fexceptions)
  add_executable(dressmaker app/web/web_main.cpp)
  target_link_libraries(dressmaker PRIVATE dm_app)
  set_target_properties(dressmaker PROPERTIES OUTPUT_NAME game SUFFIX ".js")
  target_link_options(dressmaker PRIVATE
    -fexceptions
    -sASYNCIFY
    -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_dm_page_event,_dm_page_graphics,_dm_control]"
    "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency]"
    # SDL's audio needs these JavaScript helpers; a file, as a "$" on the command line is mangled.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library_funcs.json")
endfunction()
