// Compiles nothing of its own: the target it belongs to precompiles the Qt
// headers that most of the program's files include, and the other targets
// reuse that one parse instead of reading the same headers in every file.
