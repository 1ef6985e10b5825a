# The shape of `vantrix-cli run --json`: every field with its type, whatever the run.
(keys - ["trace","console","cycles"]) == ["dumps","flags","message","outs","registers","steps","stop","tstates"]
and (.stop | IN("halt","breakpoint","address-limit","pc-limit","port-error","outside-program","max-steps"))
and (.message == null or (.message | type == "string"))
and (.steps | type == "number")
and (.tstates | type == "number")
and (.registers | keys == ["A","B","C","D","E","F","H","L","PC","SP"])
and ([.registers | to_entries[] | .value | test(if (. | length) == 4 then "^[0-9A-F]{4}$" else "^[0-9A-F]{2}$" end)] | all)
and ([.registers.SP, .registers.PC] | all(test("^[0-9A-F]{4}$")))
and (.flags | keys == ["AC","CY","P","S","Z"] and all(.[]; . == 0 or . == 1))
and (.dumps | all(.[]; (.address | test("^[0-9A-F]{4}$")) and (.bytes | all(test("^[0-9A-F]{2}$")))))
and (.outs | all(.[]; (.port | test("^[0-9A-F]{2}$")) and (.value | test("^[0-9A-F]{2}$")) and (.step | type == "number") and (.tstates | type == "number")))
and (.trace == null or (.trace | all(.[]; (.address | test("^[0-9A-F]{4}$")) and (.mnemonic | type == "string")
     and (.bytes | length >= 1 and length <= 3) and (.registers | keys == ["A","B","C","D","E","F","H","L","PC","SP"]))))
and (.console == null or (.console | type == "string"))
and ([(.cycles // [])[], (.trace // [] | .[] | (.cycles // [])[])] | all(.[];
     (.kind | IN("opcode-fetch","memory-read","memory-write","io-read","io-write","bus-idle","interrupt-acknowledge"))
     and (.tstates | type == "number") and ((.address // "0000") | test("^[0-9A-F]{4}$"))
     and ((.data // "00") | test("^[0-9A-F]{2}$"))))
