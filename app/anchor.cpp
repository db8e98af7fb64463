// Gives this translation unit one externally linked symbol, outside namespace app.
int appLinkAnchor = 0;
