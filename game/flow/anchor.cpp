// Defines one global integer that is zero at start.
int gameLinkAnchor = 0;
