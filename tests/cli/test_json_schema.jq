# The shape of `vantrix-cli test --json`: every field with its type, whatever the grades.
keys == ["submissions"]
and (.submissions | all(.[];
  ((keys - ["error"]) == ["cases","file","passed","total"])
  and (.file | type == "string")
  and (.error == null or (.error | type == "string"))
  and (.passed | type == "number") and (.total | type == "number") and .passed <= .total
  and (.total == (.cases | length))
  and (.cases | all(.[]; keys == ["name","passed","reason"] and (.name | type == "string")
       and (.passed | type == "boolean")
       and (if .passed then .reason == null else (.reason | type == "string") end)))
  and (.passed == ([.cases[] | select(.passed)] | length))))
