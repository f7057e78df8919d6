<?xml version="1.0" encoding="UTF-8"?>
<!-- The combined report of a move of several subscribers (root MoveObjects). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="reportCommon.xsl"/>
  <xsl:template match="/">
    <xsl:call-template name="report-page">
      <xsl:with-param name="title" select="'Moved Objects Report'"/>
      <xsl:with-param name="objects" select="MoveObjects/MoveObject"/>
      <xsl:with-param name="combined" select="true()"/>
    </xsl:call-template>
  </xsl:template>
</xsl:stylesheet>
