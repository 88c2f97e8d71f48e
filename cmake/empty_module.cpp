// A module whose contents have not been built yet: it loads and exports nothing.
