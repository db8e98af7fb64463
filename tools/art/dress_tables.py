def cpp_source():
    return ""
