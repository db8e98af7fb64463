namespace eng { int sdlLinkAnchor = 0; }
