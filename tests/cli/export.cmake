# End-to-end checks of vantrix-cli export against the exporter's golden files.
foreach(case export_html export_rtf export_settings export_usage)
  add_test(NAME cli_${case}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/export_test.sh ${case} $<TARGET_FILE:vantrix-cli>
            ${PROJECT_SOURCE_DIR}/tests/fixtures/export)
endforeach()
