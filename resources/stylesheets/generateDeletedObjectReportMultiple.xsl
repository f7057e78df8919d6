<?xml version="1.0" encoding="UTF-8"?>
<!-- The combined report of a delete of several objects (root DeleteObjects). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="reportCommon.xsl"/>
  <xsl:template match="/">
    <xsl:call-template name="report-page">
      <xsl:with-param name="title" select="'Deleted Objects Report'"/>
      <xsl:with-param name="objects" select="DeleteObjects/DeleteObject"/>
      <xsl:with-param name="combined" select="true()"/>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
