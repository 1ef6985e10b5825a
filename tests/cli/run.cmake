# End-to-end checks of vantrix-cli run on the programs in examples/.
foreach(case run_halt run_dump run_console run_ports run_break run_max_steps run_limits
             run_undefined run_errors run_usage run_presets run_trace run_json
             run_grader_usage)
  add_test(NAME cli_${case}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_test.sh ${case} $<TARGET_FILE:vantrix-cli>
            ${PROJECT_SOURCE_DIR}/examples)
endforeach()
