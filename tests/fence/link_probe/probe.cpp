// The link probe is only configured, never built.
