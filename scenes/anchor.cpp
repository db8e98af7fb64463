// Gives other translation units one external symbol to refer to.
int scenesLinkAnchor = 0;
