# The dialog-host test program carries a dialog resource of its own.
target_sources(wine_dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DialogHostTest.rc)
