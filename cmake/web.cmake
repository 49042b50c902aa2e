# The browser build (emscripten, WebAssembly + WebGL 2). The same game libraries as the desktop build, over wasm
# builds of SDL2, SDL2_mixer, SDL2_ttf, FreeType, Bullet and SQLite kept in QV_WEB_PREFIX (scripts/web makes
# them); the executable is src/app/web_main.cpp and the page goes to <build>/www.
set(QV_WEB_PREFIX "" CACHE PATH "Folder of the wasm libraries (include/, lib/)")
if(NOT QV_WEB_PREFIX OR NOT EXISTS ${QV_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "the browser build needs QV_WEB_PREFIX with the wasm libraries: run scripts/web")
endif()
set(web_inc ${QV_WEB_PREFIX}/include)
set(web_lib ${QV_WEB_PREFIX}/lib)

add_compile_options(-Wall -Wextra -Wno-deprecated-experimental-coroutine)
# This toolchain's libc++ has coroutines only under std::experimental: web/include aliases them.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/include)
include_directories(SYSTEM ${web_inc})
include_directories(${PROJECT_SOURCE_DIR}/src)

function(qv_web_lib name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_inc}" INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
qv_web_lib(glm::glm)
qv_web_lib(nlohmann_json::nlohmann_json)
qv_web_lib(CLI11::CLI11)
qv_web_lib(OpenGL::OpenGL)  # emscripten's own WebGL library, chosen at link time
qv_web_lib(SDL2::SDL2 ${web_lib}/libSDL2.a)
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${web_inc}/SDL2)
qv_web_lib(SDL2_mixer::SDL2_mixer ${web_lib}/libSDL2_mixer.a SDL2::SDL2)
qv_web_lib(SDL2_ttf::SDL2_ttf ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a SDL2::SDL2)
qv_web_lib(SQLite::SQLite3 ${web_lib}/libsqlite3.a)
qv_web_lib(bullet_float ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
set_property(TARGET bullet_float APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${web_inc}/bullet)

foreach(dir src/host src/host/platform src/host/render src/host/physics src/host/audio src/host/anim src/host/ui
    src/host/services src/host/view src/profile src/audio src/run src/menus src/skins src/claw src/services
    src/content tools/save_tool)
  add_subdirectory(${dir})
endforeach()

# The page: the game's wasm, its loader, the shell page and the fonts the renderer looks for.
set(web_out ${CMAKE_BINARY_DIR}/www)
add_executable(quorvanta_web ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp ${PROJECT_SOURCE_DIR}/src/app/game_app.cpp
  ${PROJECT_SOURCE_DIR}/src/app/snapshot.cpp)
target_link_libraries(quorvanta_web PRIVATE content host_core host_ui host_platform host_audio host_physics host_anim
  host_services host_view SDL2::SDL2 nlohmann_json::nlohmann_json)
set(web_fonts
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_link
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall]"
  # What SDL's own JS calls (the audio context resumed on the first gesture, callbacks into the wasm).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl_js_functions.json" -sENVIRONMENT=web -sMODULARIZE=0)
foreach(font ${web_fonts})
  list(APPEND web_link "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(quorvanta_web PRIVATE ${web_link})
set_target_properties(quorvanta_web PROPERTIES OUTPUT_NAME quorvanta RUNTIME_OUTPUT_DIRECTORY ${web_out} SUFFIX ".js"
  LINK_DEPENDS "${web_fonts}")
# The page's own files are copied on every build, so editing them needs no relink.
set(web_page ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_SOURCE_DIR}/web/page.css)
add_custom_target(quorvanta_web_page ALL COMMAND ${CMAKE_COMMAND} -E make_directory ${web_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page} ${web_out}/ SOURCES ${web_page})
add_dependencies(quorvanta_web quorvanta_web_page)
