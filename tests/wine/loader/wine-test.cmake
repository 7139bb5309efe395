# The loader's test program runs the real RyxVa.exe beside the setup
# stand-in, in a scratch folder.
add_dependencies(wine_loader_tests shipped_programs RyxSetup)
