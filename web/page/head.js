// Before the first layout: the page alone, or only the picture in another page's frame.
if (new URLSearchParams(location.search).has('embed')) document.documentElement.classList.add('embed');
