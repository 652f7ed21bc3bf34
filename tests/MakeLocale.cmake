# Compiles ru_RU.UTF-8 (comma as decimal separator) into OUT with localedef.
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND localedef -i ru_RU -f UTF-8 ${OUT}/ru_RU.UTF-8 RESULT_VARIABLE rc)
# localedef exits 1 for mere warnings; only a missing result is a failure.
if(NOT EXISTS ${OUT}/ru_RU.UTF-8/LC_NUMERIC)
    message(FATAL_ERROR "localedef could not build ru_RU.UTF-8 (exit ${rc}); is the 'locales' package installed?")
endif()
