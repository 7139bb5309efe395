# The loader's test program runs the real RyxVa.exe beside the setup
# stand-in, in a scratch folder (the launcher tests' helpers).
target_sources(wine_loader_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/launcher/ScratchFolder.cpp)
target_include_directories(wine_loader_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/launcher
                                                     ${CMAKE_CURRENT_SOURCE_DIR}/registry)
add_dependencies(wine_loader_tests RyxVa RyxSetup)
