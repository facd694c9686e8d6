// Program entry of VORNAS: chooses the configuration, host or Kordrum form and
// runs the visit.
int main() { return 1; }
