namespace eng { int engineLinkAnchor = 0; }
