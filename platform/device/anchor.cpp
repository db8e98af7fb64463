namespace platform { int platformLinkAnchor = 0; }
