# The web edition built with emscripten (emcmake cmake ...): the painting core, the
# renderer's settings handling, the page's module (src/web) and the toolkit-free painting
# and editor tests, which ctest runs under node.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/WebAssembly.cmake is for emscripten builds (emcmake cmake ...)")
endif()
# SIMD and bulk memory bring the core close to native speed with the same output; a plain
# WebAssembly build has no threads, so the PNG writer deflates its halves one after the
# other (the same bytes).
add_compile_options(-msimd128 -mbulk-memory)
add_link_options(-msimd128 -mbulk-memory)
add_compile_definitions(GRIDORA_NO_THREADS=1)

add_subdirectory(src)
if(GRIDORA_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/web)
endif()
