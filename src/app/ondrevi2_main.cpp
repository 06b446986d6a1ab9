// The program in a window. Work in progress: the window backend is being built.
int main() {
  return 0;
}
