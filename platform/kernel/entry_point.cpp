// The kernel library as the host loads it.
